#pragma once

// The inside of a JSONNode, shared by the node and the writer only.
#include <nlohmann/json.hpp>

#include "framework/json/JSONNode.h"

struct JSONNode::Value {
  nlohmann::ordered_json json;
};
