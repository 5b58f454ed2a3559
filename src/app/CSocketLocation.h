#pragma once

#include <string>

// Where the running instance listens for open requests, and who may talk to
// it. Only the user who runs the program may: the socket lives in a folder
// of that user's alone, and every connection is checked again by the peer's
// credentials.
class CSocketLocation {
  public:
    // The socket's path: in $XDG_RUNTIME_DIR when that is a private folder of
    // this user, otherwise in /tmp/skarvo-<uid>, made with mode 0700. Empty
    // when neither can be had safely (then the program does without).
    static std::string SocketPath();

    // Whether dir is a real folder (no link) owned by uid that nobody else
    // can enter or write.
    static bool IsPrivateDirectory(const std::string& dir, unsigned uid);

    // Whether the process at the other end of the connected local socket fd
    // runs as the same user as this one.
    static bool IsSameUserPeer(int fd);
};
