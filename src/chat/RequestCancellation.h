#pragma once

#include <QMutex>
#include <functional>
#include <memory>
#include <vector>

// A way to stop provider requests that belong to one piece of work (a run, a title request)
// without changing every client's signature: the caller makes a token current while it starts
// the request, and the HTTP layer ties each reply it opens to the current token. Cancelling the
// token aborts those replies, which ends the awaiting client call with its transport error.
//
// The token is captured synchronously when a request starts, so the scope only needs to cover
// the call that starts the request, not its whole lifetime.
class RequestCancellation {
public:
    using Token = std::shared_ptr<RequestCancellation>;

    static Token make() { return std::make_shared<RequestCancellation>(); }

    // The token current on this thread, or null.
    static Token current();

    // Makes `token` current for the lifetime of the scope (nesting restores the outer one).
    class Scope {
    public:
        explicit Scope(Token token);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Token m_previous;
    };

    bool isCancelled() const;
    void cancel(); // runs every registered callback once, on the calling thread

    // Runs `callback` on cancel(), or at once when already cancelled. Returns an id for remove().
    int onCancel(std::function<void()> callback);
    void remove(int id);

private:
    mutable QMutex m_mutex;
    bool m_cancelled = false;
    int m_nextID = 1;
    std::vector<std::pair<int, std::function<void()>>> m_callbacks;
};
