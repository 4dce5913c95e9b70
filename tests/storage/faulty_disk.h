// A disk that fails on request, installed as SQLite's default for the life of the object;
// connections opened meanwhile use it. Full: every write SQLite makes to any file fails as it
// does when the file system has no space left, so no transaction can commit. Write points: every
// write, truncate, sync and delete is counted, and the process can be killed, or the disk fill
// up, at any one of them.
#pragma once

class FaultyDisk {
  public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void SetFull(bool full);
    int FailedWrites() const;

    enum class Stop { Kill, Fill };
    // Counts write points from now on; just before the point-th (1 for the next one) the process
    // is killed by SIGKILL, or the disk is full from there on. 0 only counts.
    void StopAt(int point, Stop how);
    int Points() const;  // counted since StopAt
};
