#pragma once
// The banner SDK: it starts with a completion callback, makes banner views, and loads
// app-open ads. Callbacks run on the game thread.

#include "services/ads/ad_types.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::platform::ads {

// One banner on screen, loaded with a request. Destroyed views ignore every call.
class BannerView {
  public:
    virtual ~BannerView() = default;

    void on_loaded(std::function<void()> fn) { loaded_.push_back(std::move(fn)); }
    void on_failed(std::function<void(const AdError&)> fn) { failed_.push_back(std::move(fn)); }

    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

  protected:
    void report_loaded();
    void report_failed(const AdError& error);

  private:
    std::vector<std::function<void()>> loaded_;
    std::vector<std::function<void(const AdError&)>> failed_;
};

// A loaded full-screen ad shown when the player comes (back) to the game.
class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;

    void on_closed(std::function<void()> fn) { closed_.push_back(std::move(fn)); }
    void on_failed_to_show(std::function<void(const AdError&)> fn) {
        failed_.push_back(std::move(fn));
    }
    void on_opened(std::function<void()> fn) { opened_.push_back(std::move(fn)); }
    void on_paid(std::function<void(const AdValue&)> fn) { paid_.push_back(std::move(fn)); }

    virtual void show() = 0;

  protected:
    void report_closed();
    void report_failed_to_show(const AdError& error);
    void report_opened();
    void report_paid(const AdValue& value);

  private:
    std::vector<std::function<void()>> closed_;
    std::vector<std::function<void(const AdError&)>> failed_;
    std::vector<std::function<void()>> opened_;
    std::vector<std::function<void(const AdValue&)>> paid_;
};

class BannerSdk {
  public:
    // Exactly one of the two is set.
    using AppOpenLoaded =
        std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;

    virtual ~BannerSdk() = default;

    virtual void initialize(std::function<void()> on_complete) = 0;
    virtual std::shared_ptr<BannerView> create_banner_view(const std::string& unit_id, AdSize size,
                                                           AdPosition position) = 0;
    virtual void load_app_open_ad(const std::string& unit_id, const AdRequest& request,
                                  AppOpenLoaded on_loaded) = 0;
};

}  // namespace rr::platform::ads
