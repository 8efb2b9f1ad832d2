#pragma once

// What every subsystem chooses its driver from: a table of the drivers a system has, in the
// order it prefers them, each able to say why it cannot run here before it is tried. Each
// system fills in its tables in its own file of choices (choices/linux.cpp, windows.cpp,
// web.cpp); each subsystem's core walks its table, and chooses its in-memory driver itself.
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace toolkit {

template <typename Made, typename... Args>
struct Driver {
    const char* name;
    // Why the driver cannot run here, in a few words; empty where it can.
    std::string (*cannot_run)();
    // Null, with the reason in `problem`, where it could not open after all; or it throws, with
    // the reason, as a platform made in a constructor does.
    std::unique_ptr<Made> (*open)(std::string& problem, Args... args);

    // The first driver of `table` that can run here and opens. Null where none does, with each
    // driver's name and why it was passed over in `skipped`, in one line.
    static std::unique_ptr<Made> open_first(std::span<const Driver> table, std::string& skipped,
                                            Args... args) {
        skipped.clear();
        for (const Driver& driver : table) {
            std::string why = driver.cannot_run();
            if (why.empty()) {
                if (std::unique_ptr<Made> made = opened(driver, why, args...)) {
                    skipped.clear();
                    return made;
                }
            }
            skipped += (skipped.empty() ? "" : "; ") + std::string(driver.name) + ": " +
                       (why.empty() ? "did not open" : why);
        }
        return nullptr;
    }

  private:
    static std::unique_ptr<Made> opened(const Driver& driver, std::string& why, Args... args) {
        try {
            return driver.open(why, args...);
        } catch (const std::runtime_error& error) {
            why = error.what();
            return nullptr;
        }
    }
};

// Runs everywhere it is built.
inline std::string runs_anywhere() {
    return {};
}

}  // namespace toolkit
