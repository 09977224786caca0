#pragma once

class QProcessEnvironment;

// Runs the current test case (its function and data row) again in a child process of the same
// test executable, and fails the case unless the child passed it. Call either function first in
// the test function and return when it answers true:
//
//     void TestReadFile::unreadableFile()
//     {
//         if (TestChild::runAsOrdinaryUser())
//             return;
//         ... the case itself, which then runs without root's privileges ...
//     }
//
// The answer is false in the child (and, for runAsOrdinaryUser, whenever the suite does not run
// as root): the case then runs in this process.
namespace TestChild {

// As root, runs the case as uid 65534 through setpriv, from a copy of the test executable in a
// world-readable temporary folder (uid 65534 cannot enter root's folders). Permission bits then
// count, so a case that needs an unreadable file or an unwritable folder runs under CI as root.
bool runAsOrdinaryUser();

// Runs the case with these environment variables set or replaced, for what a process reads only
// once at start (LANG, for instance).
bool runWithEnvironment(const QProcessEnvironment &changes);

} // namespace TestChild
