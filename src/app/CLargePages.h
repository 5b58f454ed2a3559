#pragma once

#include <string>
#include <string_view>

// Large pages for the display's large buffers.
//
// The display's component keeps its text and the text's styles in two
// contiguous buffers that grow by a new, larger copy. Every page of a new
// buffer is faulted in on first touch, and with ordinary 4 KB pages that
// fault, not the copy, is most of what a busy log's append costs once a
// display holds tens of MB (on a virtual machine over 3 ms of CPU per MB, so
// one growth of a 60 MB display held the event loop for most of a second).
// Transparent huge pages take 512 times fewer faults. Where the system gives
// them only to memory that asks for them ("madvise", as many distributions
// ship), the C library's allocator asks for them only when told so at start:
// the program then starts itself again with that setting, once.
class CLargePages {
  public:
    // The C library's tunables to start with, given the system's choice of
    // transparent huge pages (the contents of
    // /sys/kernel/mm/transparent_hugepage/enabled) and the tunables set now
    // (null: none): empty when nothing is to change.
    static std::string TunablesFor(std::string_view strThpEnabled, const char* pszTunables);

    // Starts the program again with those tunables when they differ from
    // the present ones; returns only when it does not (nothing to change,
    // another platform, or the start failed: the program goes on as it is).
    // First thing in main, before any thread is started.
    static void EnsureAtStart(char** argv);
};
