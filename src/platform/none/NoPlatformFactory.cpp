#include "platform/PlatformServices.h"
#include "platform/UnavailableServices.h"

// Systems without a backend of their own run with every service unavailable.
void prepareProcess(const QString &) {}

void chooseDisplayPlatform() {}

std::unique_ptr<PlatformServices> createPlatformServices()
{
    auto services = std::make_unique<PlatformServices>();
    Unavailable::fillMissing(*services);
    return services;
}
