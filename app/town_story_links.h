#pragma once
// The town answers the story scenes (a character's speech, a town event)
// through `ITownStoryServices`, and a met character's speech is played by
// the story's speech manager; the inventory's skin reveal is the story's
// reveal scene; a favour cut scene ends through the favour hub and reads
// its texts. Installed with the town's other links.
void InstallTownStoryLinks();
