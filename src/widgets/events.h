#pragma once
// Ordered subscriber lists for the events of controls and other event sources.
//
// Subscribers are called in subscription order. Subscribing or unsubscribing during a
// delivery is safe: a delivery works on a snapshot, so a subscriber added during it is first
// called by the next delivery, and one removed during it is not called any more (also not
// later in the same delivery). The source may even be destroyed by a subscriber; the
// delivery then ends after that subscriber without touching the source again. An exception
// from a subscriber ends the delivery and reaches the raiser.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace widgets {

using SubscriptionId = uint64_t;

// The parameters of an event in its generic form, by position; subscribers may write them
// (a KeyDown subscriber that sets parameter 0 to 0 consumes the key).
using EventParams = std::vector<platform::Variant>;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A delivery in progress calls no further subscriber once its source is gone.
    ~Event() {
        for (const auto& entry : entries_) entry->active = false;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for Unsubscribe; ids are never reused by one event.
    SubscriptionId Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }

    // False when id is not (or no longer) subscribed.
    bool Unsubscribe(SubscriptionId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->active = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;  // keeps the handlers alive even if *this goes away
        for (const auto& entry : snapshot) {
            if (entry->active) entry->handler(args...);
        }
    }

    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool active;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionId nextId_ = 1;
};

}  // namespace widgets
