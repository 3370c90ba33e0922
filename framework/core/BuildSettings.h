#pragma once

// Values fixed when the application is built (see cmake/Settings.cmake).
namespace BuildSettings {
extern const int MajorVersion;
extern const int MinorVersion;
extern const int BugVersion;
extern const int StageCode;  // 0 development, 1 alpha, 2 beta, 3 final
extern const int NonReleaseVersion;
// Where the update check fetches the signed update packet.
extern const char* const UpdateInformationURL;
// The update server's RSA public key, hexadecimal DER text.
extern const char* const ServerPublicRSAKey;
}  // namespace BuildSettings
