#pragma once

#include <memory>

// For an object that calls out to a handler which may release it: the
// object holds a token, takes a watch before the call and, once the call has
// returned, touches its members only while the watch still sees the token.
class LifetimeToken {
 public:
  class Watch {
   public:
    // False once the token (and the object holding it) is gone.
    bool Alive() const { return !mToken.expired(); }

   private:
    friend class LifetimeToken;
    explicit Watch(std::weak_ptr<const int> token) : mToken(std::move(token)) {}
    std::weak_ptr<const int> mToken;
  };

  LifetimeToken() = default;
  // Each object has its own: a copy would outlive the one watched.
  LifetimeToken(const LifetimeToken&) = delete;
  LifetimeToken& operator=(const LifetimeToken&) = delete;

  Watch Watched() const { return Watch(mToken); }

 private:
  std::shared_ptr<const int> mToken = std::make_shared<const int>(0);
};
