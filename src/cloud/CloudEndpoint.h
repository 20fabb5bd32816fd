#pragma once

#include <QUrl>

namespace CloudEndpoint {

// The configuration endpoint that names the cloud backend: the environment variable
// GLAREWELL_CLOUD_CONFIG_URL when it is set (self-hosted backends, tests; set but blank runs without a cloud
// service), else the address the program was built with (the CMake setting of the same name). Empty when
// neither names one: the program then runs without a cloud service and sends nothing.
QUrl configurationUrl();

} // namespace CloudEndpoint
