/*
 * Passes the accept and visit callbacks on to the panel's two scene-bound buttons.
 */
#include "monetization/SplashPolicyPanel.h"

namespace cakery {

void SplashPolicyPanel::Describe(ClassBuilder<SplashPolicyPanel>& c) {
  c.Field("m_AcceptBtn", &SplashPolicyPanel::m_AcceptBtn).Field("m_PolicyBtn", &SplashPolicyPanel::m_PolicyBtn);
}

void SplashPolicyPanel::SetListeners(std::function<void()> onAccept, std::function<void()> onVisit) {
  // A button missing from the scene is skipped, and its callback is dropped.
  if (m_AcceptBtn) m_AcceptBtn->onClick.AddListener(std::move(onAccept));
  if (m_PolicyBtn) m_PolicyBtn->onClick.AddListener(std::move(onVisit));
}

}  // namespace cakery
