#pragma once
// Log module names and levels shared by every source file.

namespace LogModule {
inline constexpr char UI[] = "ui";
inline constexpr char SESSION[] = "session";
inline constexpr char CENTER[] = "center";
inline constexpr char KLINE_DOWNLOAD[] = "klinedownload";
inline constexpr char KLINE[] = "kline";

// Every module the log configuration knows, in the order of its files.
inline constexpr const char* ALL[] = {UI, SESSION, CENTER, KLINE_DOWNLOAD, KLINE};
} // namespace LogModule

namespace LogLevel {
enum : int {
    Enable = 0,
    Error = 1,
    Warn = 2,
    Info = 3,
    Debug = 4,
    Trace = 5,
};
inline constexpr int Default = Info;
} // namespace LogLevel
