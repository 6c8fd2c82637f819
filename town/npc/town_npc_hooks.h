#pragma once
// Starts the town's activities once the enter-town sequence has handed the
// town over, in this order: the tips, the favour missions (each character
// in town shows or drops its favour mark) and the briefing state; and,
// within the sequence, the reward scene of a favour stage cleared for the
// first time. Also hands the HUD's balloon calls to the town's balloons.
void InstallTownNpcHooks();
void StartTownNpcActivities();
