#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace toolkit {

// C libraries with process-wide callbacks (Xlib's I/O error handler, libdecor's error) call
// back with a handle of their own and no data of ours: this tells which object a handle
// belongs to. An object may be attached before its handle exists, with a null one, for a
// library that calls back while it is still making the handle it will hand over.
template <typename Handle, typename Object>
class HandleOwners {
  public:
    static HandleOwners& all() {
        static HandleOwners owners;
        return owners;
    }

    void attach(Handle* handle, Object* owner) {
        detach(owner);
        entries_.emplace_back(handle, owner);
    }

    void detach(const Object* owner) {
        std::erase_if(entries_, [owner](const Entry& entry) { return entry.second == owner; });
    }

    // The owner of the handle, else the one whose handle is still being made, else null.
    Object* owner_of(const Handle* handle) const {
        Object* unnamed = nullptr;
        for (const auto& [known, owner] : entries_) {
            if (known == handle) {
                return owner;
            }
            if (known == nullptr) {
                unnamed = owner;
            }
        }
        return unnamed;
    }

  private:
    using Entry = std::pair<Handle*, Object*>;
    std::vector<Entry> entries_;
};

}  // namespace toolkit
