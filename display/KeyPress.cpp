#include "display/KeyPress.h"

#include <allegro.h>

#include <deque>
#include <mutex>

std::atomic<int> KeyShifts{0};

namespace {
struct Press {
    int key;    ///< scancode << 8 | character
    int shifts; ///< the modifiers held
};
constexpr std::size_t KeptPresses = 64; // as many as the keyboard buffer holds
std::mutex pressesLock;                 // the keyboard's thread records, the main thread takes
std::deque<Press> presses;              // oldest first
} // namespace

int RecordPress(int key) {
    const std::lock_guard<std::mutex> hold(pressesLock);
    if (presses.size() == KeptPresses) presses.pop_front();
    presses.push_back({key, key_shifts});
    return key;
}

void RecordKeyPresses() {
    keyboard_callback = RecordPress;
}

void TakeModifiersOf(int key) {
    const std::lock_guard<std::mutex> hold(pressesLock);
    while (!presses.empty()) {
        const Press press = presses.front();
        presses.pop_front();
        if (press.key == key) {
            KeyShifts = press.shifts;
            return;
        }
    }
    KeyShifts = key_shifts;
}

void ForgetReadPresses() {
    if (keypressed()) return; // never under the lock: the keyboard's thread records under the library's own
    const std::lock_guard<std::mutex> hold(pressesLock);
    presses.clear();
}

void TakeModifiersNow() {
    KeyShifts = key_shifts;
}
