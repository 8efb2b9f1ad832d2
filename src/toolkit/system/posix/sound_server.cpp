#include "toolkit/system/posix/sound_server.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace toolkit::posix {

namespace {

std::string env_or(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? value : otherwise;
}

bool env_set(const char* name) {
    return !env_or(name, "").empty();
}

bool names_a_server(const std::filesystem::path& client_conf) {
    std::ifstream in(client_conf);
    std::string line;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 14, "default-server") == 0) {
            return true;
        }
    }
    return false;
}

// The client configuration files libpulse reads, in any of which a server may be named.
std::vector<std::filesystem::path> client_confs() {
    std::vector<std::filesystem::path> files{"/etc/pulse/client.conf"};
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/etc/pulse/client.conf.d", error)) {
        files.push_back(entry.path());
    }
    const std::string home = env_or("HOME", "");
    const std::string config = env_or("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
    if (!config.empty()) {
        files.emplace_back(config + "/pulse/client.conf");
    }
    if (const std::string own = env_or("PULSE_CLIENTCONFIG", ""); !own.empty()) {
        files.emplace_back(own);
    }
    return files;
}

}  // namespace

void prepare_sound_server_client() {
    // libpulse's complaints (a cookie it cannot keep under a read-only home, say) are no fault
    // of the game's sound, which says in one line of its own when it has none. They go to the
    // system's log, errors alone, unless the user asks for libpulse's log themselves.
    if (!env_set("PULSE_LOG") && !env_set("PULSE_LOG_SYSLOG") && !env_set("PULSE_LOG_JOURNAL")) {
        setenv("PULSE_LOG", "0", 1);
        setenv("PULSE_LOG_SYSLOG", "1", 1);
    }
    if (env_set("PULSE_SERVER")) {
        return;
    }
    for (const auto& file : client_confs()) {
        if (names_a_server(file)) {
            return;
        }
    }
    // The user's own server first, then the system-wide one, as libpulse itself tries them.
    std::string servers;
    const std::string runtime = env_or("XDG_RUNTIME_DIR", "");
    const std::string own = env_or("PULSE_RUNTIME_PATH", runtime.empty() ? "" : runtime + "/pulse");
    if (!own.empty()) {
        servers = "unix:" + own + "/native ";
    }
    servers += "unix:/run/pulse/native";
    setenv("PULSE_SERVER", servers.c_str(), 0);
}

}  // namespace toolkit::posix
