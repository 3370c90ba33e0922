#pragma once

#include <QCoreApplication>
#include <memory>

// The application object a test program runs under: the toolkit's of the
// layer it tests, with what that layer's code expects the application to
// have installed. Each program links the one file of tests/support/layers/
// that makes its layer's.
std::unique_ptr<QCoreApplication> MakeTestApplication(int& argc, char** argv);
