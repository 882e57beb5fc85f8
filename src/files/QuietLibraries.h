#pragma once

// While it lives, keeps what the libraries say off standard error: the image libraries and Qt's readers of a damaged
// file ("libpng error: Read Error", "Corrupt JPEG data"), the encoders of a write that failed ("libpng error: Write
// Error"), FFmpeg's encoders. The programs tell a failure in their own line, naming its cause. libpng and x264 write
// there themselves, hence standard error goes to /dev/null meanwhile, for every thread; nested or on several threads
// at once, the first to come silences and the last to go restores. A program's own lines go where this never reaches
// (iceberg-render's ProgramStandardError).
class QuietLibraries {
public:
    QuietLibraries();
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;
};
