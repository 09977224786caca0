#pragma once

#include <QString>

// What became of an erase; reason says in French why it failed.
struct EraseResult
{
    enum class Status { Erased, NoNote, Failed };
    Status status = Status::NoNote;
    QString reason;
};
