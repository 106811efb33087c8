#pragma once
// The small bridge to the Android side's Java classes: obtain a class by name, call a
// static method, call an instance method with string arguments. The desktop form only
// records the calls.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::platform {

// Thrown by a bridge when the Java side refuses a call (no such class or method).
class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JavaClass {
    std::string name;
};

// A Java object handed back by a call; handle 0 is Java's null.
struct JavaObject {
    std::string class_name;
    std::uint64_t handle = 0;
    explicit operator bool() const { return handle != 0; }
};

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    virtual JavaClass find_class(const std::string& name) = 0;
    // A static method returning an object.
    virtual JavaObject call_static_object(const JavaClass& cls, const std::string& method,
                                          const std::vector<std::string>& args) = 0;
    // An instance method returning nothing.
    virtual void call(const JavaObject& target, const std::string& method,
                      const std::vector<std::string>& args) = 0;
};

struct JavaCall {
    enum class Kind { FindClass, CallStatic, Call };
    Kind kind;
    std::string class_name;
    std::string method;  // empty for FindClass
    std::vector<std::string> args;
    friend bool operator==(const JavaCall&, const JavaCall&) = default;
};

// The desktop bridge: every call is recorded in order; a static call returns a fresh
// non-null handle of the class it was made on, so a chain of calls stays visible.
class RecordingJavaBridge : public JavaBridge {
  public:
    JavaClass find_class(const std::string& name) override;
    JavaObject call_static_object(const JavaClass& cls, const std::string& method,
                                  const std::vector<std::string>& args) override;
    void call(const JavaObject& target, const std::string& method,
              const std::vector<std::string>& args) override;

    const std::vector<JavaCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

  private:
    std::vector<JavaCall> calls_;
    std::uint64_t next_handle_ = 1;
};

// The bridge the game calls: the installed one, else the process's desktop bridge.
JavaBridge& java_bridge();
// Installs `bridge` (not owned); nullptr goes back to the desktop bridge.
void set_java_bridge(JavaBridge* bridge);
RecordingJavaBridge& desktop_java_bridge();

}  // namespace rr::platform
