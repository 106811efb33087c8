/*
 * Holds the process's current Java bridge and the recording one that stands in when none is
 * installed. The recording bridge runs no Java: it appends each call to a list and makes up the
 * results.
 */
#include "services/device/java_bridge.hpp"

namespace rr::platform {

namespace {
// Not owned, so an installed bridge must outlive its use or be replaced first.
JavaBridge* g_installed = nullptr;
}

JavaClass RecordingJavaBridge::find_class(const std::string& name) {
    calls_.push_back({JavaCall::Kind::FindClass, name, {}, {}});
    return JavaClass{name};
}

JavaObject RecordingJavaBridge::call_static_object(const JavaClass& cls, const std::string& method,
                                                   const std::vector<std::string>& args) {
    calls_.push_back({JavaCall::Kind::CallStatic, cls.name, method, args});
    // Handles count up from 1, so the object never tests as null.
    return JavaObject{cls.name, next_handle_++};
}

void RecordingJavaBridge::call(const JavaObject& target, const std::string& method,
                               const std::vector<std::string>& args) {
    calls_.push_back({JavaCall::Kind::Call, target.class_name, method, args});
}

RecordingJavaBridge& desktop_java_bridge() {
    static RecordingJavaBridge bridge;
    return bridge;
}

JavaBridge& java_bridge() {
    return g_installed ? *g_installed : desktop_java_bridge();
}
void set_java_bridge(JavaBridge* bridge) {
    g_installed = bridge;
}

}  // namespace rr::platform
