/*
 * Builds the desktop services from one settings object and connects them. The analytics and
 * attribution back ends share one event store, and both content readers get addresses under the
 * same base URL. With recording off the back ends are given a null store and no upload is made.
 * Members are built in declaration order, so the store exists before its pointer is handed out.
 */
#include "platform/services/DesktopServices.h"

namespace platform {
namespace {

std::string Under(const std::string& base, const char* file) {
  // Without a base the address stays empty instead of becoming "/messages.json".
  if (base.empty()) return {};
  return base.back() == '/' ? base + file : base + '/' + file;
}

std::unique_ptr<EventStore> MakeStore(const DesktopServicesSettings& settings) {
  if (!settings.recording) return nullptr;
  return std::make_unique<EventStore>(EventStoreSettings{.file = settings.dataDir / DesktopServices::kEventsFile});
}

}  // namespace

DesktopServices::DesktopServices(engine::App& app, const DesktopServicesSettings& settings)
    : store_(MakeStore(settings)),
      engineAnalytics_(store_.get(), "engine"),
      analytics_(store_.get(), "firebase"),
      attribution_(store_.get()),
      dependencies_(settings.dataDir),
      remoteConfig_(RemoteConfigSettings{.url = Under(settings.contentBaseUrl, "remote-config.json"),
                                         .cache = settings.settings}),
      messaging_(PushMessagingSettings{.url = Under(settings.contentBaseUrl, "messages.json"),
                                       .store = settings.settings}) {
  // The engine's own analytics runs from the start; the others start when the game starts them.
  engineAnalytics_.Start();
  messaging_.AttachTo(app);
  if (store_ && !settings.collectorUrl.empty()) {
    upload_ = std::make_unique<CollectorUpload>(*store_, settings.collectorUrl);
    upload_->AttachTo(app);
  }
}

DesktopServices::~DesktopServices() = default;

}  // namespace platform
