/*
 * Gives network adapters two shared helpers: access to the live manager and a way onto the main
 * thread.
 */
#include "monetization/AdNetworkBase.h"

#include "monetization/AdsManager.h"
#include "monetization/ThreadDispatcher.h"

namespace cakery {

AdsManager* AdNetworkBase::Ads() { return AdsManager::Instance.Get(); }

void AdNetworkBase::Post(std::function<void()> action) { ThreadDispatcher::Enqueue(std::move(action)); }

}  // namespace cakery
