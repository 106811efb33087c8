#include "platform/ads/banner_sdk.hpp"

namespace rr::platform::ads {

namespace {
// Runs the callbacks attached so far; one attached while they run waits for the next time.
template <class List, class... A>
void run_all(const List& list, const A&... args) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto fn = list[i];
        fn(args...);
    }
}
}  // namespace

void BannerView::report_loaded() {
    run_all(loaded_);
}
void BannerView::report_failed(const AdError& error) {
    run_all(failed_, error);
}

void AppOpenAd::report_closed() {
    run_all(closed_);
}
void AppOpenAd::report_failed_to_show(const AdError& error) {
    run_all(failed_, error);
}
void AppOpenAd::report_opened() {
    run_all(opened_);
}
void AppOpenAd::report_paid(const AdValue& value) {
    run_all(paid_, value);
}

}  // namespace rr::platform::ads
