#pragma once
#include <cstddef>

namespace Kalder::platform {

// Appends text to a fixed buffer, always terminated and silently cut at its end, without touching
// the heap: the crash report builds its lines with it from inside a signal handler.
struct FixedText {
    char* buffer;
    size_t capacity;
    size_t length = 0;

    FixedText(char* b, size_t c) : buffer(b), capacity(c) { buffer[0] = '\0'; }
    void Add(const char* s) {
        while (s && *s && length + 1 < capacity) buffer[length++] = *s++;
        buffer[length] = '\0';
    }
    void Number(unsigned long v) {
        char digits[24];
        int n = 0;
        do digits[n++] = char('0' + v % 10);
        while ((v /= 10) != 0);
        char text[24];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        text[n] = '\0';
        Add(text);
    }
};

} // namespace Kalder::platform
