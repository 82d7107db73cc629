// The Qt Test programs share this library's precompiled header; it has no code.
