#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Subscribing returns a token that unsubscribes it again.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        // While the event is raised the list must not move: new handlers wait in pending_.
        (raising_ > 0 ? pending_ : handlers_).push_back({nextToken_, std::move(handler)});
        return nextToken_++;
    }

    void Unsubscribe(int token) {
        for (Entry& e : handlers_) {
            if (e.token == token) e.token = kRemoved;
        }
        std::erase_if(pending_, [token](const Entry& e) { return e.token == token; });
        if (raising_ == 0) Compact();
    }

    bool HasSubscribers() const {
        return !pending_.empty() || std::any_of(handlers_.begin(), handlers_.end(),
                                                [](const Entry& e) { return e.token != kRemoved; });
    }

    // Handlers added while the event is raised wait for the next time; removed ones are skipped at once.
    void Invoke(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].token != kRemoved) handlers_[i].handler(args...);
        }
        if (--raising_ == 0) Compact();
    }

private:
    static constexpr int kRemoved = 0;
    struct Entry {
        int token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == kRemoved; });
        for (Entry& e : pending_)
            handlers_.push_back(std::move(e));
        pending_.clear();
    }

    std::vector<Entry> handlers_;
    std::vector<Entry> pending_;
    int nextToken_ = 1;
    int raising_ = 0;
};

} // namespace engine
