// The value a test keeps of a global to put it back afterwards, for plain and atomic globals alike.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

template <class T> T KeptValue(const T &global) {
    return global;
}

template <class T> T KeptValue(const std::atomic<T> &global) {
    return global.load();
}

/// A fixture's globals that a test changes, put back in reverse order by RestoreKept.
class KeepsGlobals {
  protected:
    /// Keeps the globals' values to put them back when the test ends.
    template <class... T> void Keep(T &...globals) {
        (restore.push_back([&global = globals, value = KeptValue(globals)] { global = value; }), ...);
    }
    void RestoreKept() {
        for (auto r = restore.rbegin(); r != restore.rend(); ++r) (*r)();
        restore.clear();
    }

  private:
    std::vector<std::function<void()>> restore;
};
