#pragma once

namespace cakery {

// The browser's own word on the network: a page cannot list the device's interfaces.
class BrowserNetwork {
 public:
  // navigator.onLine: false once the browser knows it has no network (airplane mode, cable out).
  static bool Online();
};

}  // namespace cakery
