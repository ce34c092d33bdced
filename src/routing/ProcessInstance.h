#pragma once

#include <atomic>

// The one process-wide instance of a store: the one main() (or a test) installed, else one
// created on first use. Installing does not take ownership; nullptr returns to the created one.
template <typename T>
class ProcessInstance {
public:
    static T* shared()
    {
        if (T* installed = slot().load())
            return installed;
        static T* const created = new T();
        return created;
    }

    static void install(T* instance) { slot().store(instance); }

private:
    static std::atomic<T*>& slot()
    {
        static std::atomic<T*> instance{nullptr};
        return instance;
    }
};
