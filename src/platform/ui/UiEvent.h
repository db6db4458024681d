#pragma once
// The handler list of a widget event (a button's click, a toggle's or a slider's
// value change). Scene builders add handlers the way a designer wires a button
// to a component's operation. A handler added with an owner is skipped once the
// owner is destroyed, so a widget that outlives the component it calls is safe.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace rb {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler) { listeners_.push_back({Ref<Object>(), false, std::move(handler)}); }
  void AddListener(Object& owner, Handler handler) {
    listeners_.push_back({Ref<Object>(owner), true, std::move(handler)});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls every handler in the order added. Works on a copy: a handler may add
  // or remove handlers, or destroy the widget, without upsetting the loop.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy) {
      if (l.owned && !l.owner) continue;
      l.handler(args...);
    }
  }

 private:
  struct Listener {
    Ref<Object> owner;
    bool owned;
    Handler handler;
  };
  std::vector<Listener> listeners_;
};

}  // namespace rb
