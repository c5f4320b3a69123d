#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/Ref.h"

namespace engine {

namespace detail {
template <class F> auto OwnedCallback(std::weak_ptr<bool> token, F callback) {
  return [token = std::move(token), callback = std::move(callback)](auto&&... args) {
    auto alive = token.lock();
    if (alive && *alive) callback(std::forward<decltype(args)>(args)...);
  };
}
} // namespace detail

// A callback that belongs to an owner: an Object, a Component, or anything else
// that carries a LifeToken through GetLifeToken(). Once the owner is destroyed
// the callback does nothing, so a completion that arrives late never touches
// what its owner held: the rule of an event listener added with an owner.
template <class Owner, class F> auto BindToOwner(const Owner& owner, F callback) {
  return detail::OwnedCallback(owner.GetLifeToken(), std::move(callback));
}

// The same for a std::function; an empty one stays empty.
template <class Owner, class... Args>
std::function<void(Args...)> BindToOwner(const Owner& owner, std::function<void(Args...)> callback) {
  if (!callback) return {};
  return detail::OwnedCallback(owner.GetLifeToken(), std::move(callback));
}

} // namespace engine
