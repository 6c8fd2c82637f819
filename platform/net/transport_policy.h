#pragma once
// The transport policy's libcurl options, for every client of the game
// that speaks HTTP (the API client here, the content downloader of
// platform/content): only http and https, no redirects, no signals,
// certificate and host checks on. Addresses are judged by
// `HttpClient::CheckUrl` (plain http only to a loopback host).
namespace platform {

// `easy` is a libcurl easy handle (`CURL*`).
void ApplyTransportPolicy(void* easy);

}  // namespace platform
