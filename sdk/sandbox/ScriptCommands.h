#pragma once

namespace sdk {

// Adds the sandbox commands to the input script language (process-wide; repeated calls change
// nothing). Register before loading the scripts that use them.
//   sandbox-set KEY VALUE   changes the sandbox config for the rest of the run:
//                           `sandbox-set gma.interstitial.fill 0`
//   sandbox-show FORMAT     loads a test ad of the mobile-ads client and shows it when it fills
//                           (appopen, interstitial, rewarded, banner, mrec), or opens the
//                           consent form (consent) or the tracking dialog (tracking)
//   expect-analytics NAME within SECONDS   the analytics client recorded an event named NAME
void RegisterScriptCommands();

}  // namespace sdk
