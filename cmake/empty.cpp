// Anchors the test programs' precompiled header.
