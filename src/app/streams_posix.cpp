#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/streams.hpp"

// A stream that was closed for us would be taken by the next file opened, the display's
// connection, say, and what we print would go into it. /dev/null holds the place instead.
void prepare_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        }
    }
}
