#pragma once

#include <string>

namespace toolkit::posix {

// Takes what is written to stderr while it lives, for a library that says its trouble there
// and nowhere else. Only while no other thread of ours may write there.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written so far, its lines joined by ';', without the last line feed.
    std::string words() const;

  private:
    void restore();

    int saved_ = -1;
    int read_end_ = -1;
};

}  // namespace toolkit::posix
