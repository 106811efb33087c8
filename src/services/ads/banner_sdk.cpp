#include "services/ads/banner_sdk.hpp"

namespace rr::platform::ads {

namespace {
// Runs the callbacks attached so far, from a copy: one attached meanwhile waits for the next
// time, and a callback may let go of the ad that calls it.
template <class List, class... A>
void run_all(List list, const A&... args) {
    for (auto& fn : list) fn(args...);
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
