/*
 * Install routes Log's lines through ToSdl into SDL's log, and off Android gives that log a
 * callback writing each message to standard error.
 */
#include "platform/sdl/SdlLog.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/core/Log.h"

namespace cakery {

namespace {

// SDL cuts a message at its buffer's size (SDL_MAX_LOG_MESSAGE): a longer line goes in pieces.
constexpr size_t kPieceBytes = 4000;

SDL_LogPriority PriorityOf(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return SDL_LOG_PRIORITY_INFO;
    case Log::Level::Warning: return SDL_LOG_PRIORITY_WARN;
    case Log::Level::Error: return SDL_LOG_PRIORITY_ERROR;
  }
  return SDL_LOG_PRIORITY_INFO;
}

void ToSdl(Log::Level level, std::string_view line) {
  // Runs once even for an empty line, which is still logged; 9000 bytes go as 4000, 4000 and 1000.
  do {
    const std::string_view piece = line.substr(0, kPieceBytes);
    // The precision bounds a view that need not end in a null, and percent signs in it stay plain
    // text.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, PriorityOf(level), "%.*s", static_cast<int>(piece.size()),
                   piece.data());
    line.remove_prefix(piece.size());
  } while (!line.empty());
}

}  // namespace

void SdlLog::Install() {
#ifndef __ANDROID__
  SDL_LogSetOutputFunction(
      [](void*, int, SDL_LogPriority, const char* message) {
        std::fputs(message, stderr);
        std::fputc('\n', stderr);
      },
      nullptr);
#endif
  Log::SetOutput(ToSdl);
}

}  // namespace cakery
