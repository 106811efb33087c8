#pragma once
// A shared library opened by its soname when a run first needs it, for libraries most
// runs never use (libcurl, libedit): a start does not pay for mapping them.

#include <string>
#include <type_traits>

namespace rr::platform {

class RuntimeLibrary {
  public:
    // Opens `soname` (or a path), kept open for the rest of the run; false with the
    // loader's one line of why, which names the file, in `error`.
    bool open(const char* soname, std::string& error);
    // Points `fn` at the function `name`. After the first that is missing nothing more
    // is looked up, and missing() names it.
    template <class Fn>
    void get(Fn& fn, const char* name) {
        static_assert(std::is_pointer_v<Fn>);
        if (!missing_.empty()) return;
        void* symbol = lookup(name);
        if (!symbol)
            missing_ = name;
        else
            fn = reinterpret_cast<Fn>(symbol);
    }
    const std::string& missing() const { return missing_; }

  private:
    void* lookup(const char* name) const;

    void* handle_ = nullptr;
    std::string missing_;
};

}  // namespace rr::platform
