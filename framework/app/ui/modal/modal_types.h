#pragma once
// Registers the modal system's and message boxes' authored types, and the
// localization types they stand on.
void RegisterModalTypes();
