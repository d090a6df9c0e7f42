#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Subscribing returns a token that unsubscribes it again.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        handlers_.push_back({nextToken_, std::move(handler)});
        return nextToken_++;
    }

    void Unsubscribe(int token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }

    bool HasSubscribers() const { return !handlers_.empty(); }

    void Invoke(Args... args) const {
        // A copy, so a handler may unsubscribe itself while the event is raised.
        const auto handlers = handlers_;
        for (const Entry& e : handlers)
            e.handler(args...);
    }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextToken_ = 1;
};

} // namespace engine
