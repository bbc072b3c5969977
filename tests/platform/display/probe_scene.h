// The picture kit_probe draws, shared with the tests that check its snapshots.
#pragma once

extern const char* const ProbeKeyLabels[10];

// Key bar, texts in the three fonts, boxes of each style and a small image.
void DrawProbeScene();
