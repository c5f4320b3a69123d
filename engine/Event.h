#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Guard.h"
#include "engine/Ref.h"

namespace engine {

using ListenerId = unsigned long long;

// A multicast event. Listeners run in the order they were added. Raise works
// on a copy of the list taken when it starts, so a listener may add or remove
// listeners (itself included) while it runs; the change applies from the next
// raise. A listener added with an owner is skipped once the owner is destroyed.
// Removing a listener that is not there does nothing.
template <class... Args> class Event {
public:
  using Handler = std::function<void(Args...)>;

  ListenerId Add(Handler handler) { return AddListener(std::move(handler), {}, false); }

  // `owner` is an Object or a Component.
  template <class Owner> ListenerId Add(const Owner& owner, Handler handler) {
    return AddListener(std::move(handler), owner.GetLifeToken(), true);
  }

  void Remove(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }

  template <class Owner> void RemoveAll(const Owner& owner) {
    const auto& token = owner.GetLifeToken();
    std::erase_if(listeners_, [&](const Listener& l) {
      return l.owned && !l.owner.owner_before(token) && !token.owner_before(l.owner);
    });
  }

  void Clear() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }
  std::size_t Count() const { return listeners_.size(); }

  void Raise(Args... args) const {
    if (listeners_.empty()) return;
    std::vector<Listener> snapshot = listeners_;
    for (const auto& l : snapshot) {
      if (l.owned) {
        auto alive = l.owner.lock();
        if (!alive || !*alive) continue;
      }
      Guarded("event listener", [&] { l.handler(args...); });
    }
  }

private:
  struct Listener {
    ListenerId id;
    Handler handler;
    std::weak_ptr<bool> owner;
    bool owned;
  };

  ListenerId AddListener(Handler handler, std::weak_ptr<bool> owner, bool owned) {
    if (!handler) return 0;
    listeners_.push_back({++lastId_, std::move(handler), std::move(owner), owned});
    return lastId_;
  }

  std::vector<Listener> listeners_;
  ListenerId lastId_ = 0;
};

} // namespace engine
