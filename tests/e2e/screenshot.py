"""Takes a picture of the real diary in its frame, under a private X server, with a French
calendar and today's note in the box.

Usage: screenshot.py PATH-TO-BUILT-ORVANE PICTURE.png"""

import datetime
import os
import subprocess
import sys
import time

from xsession import (Diary, XSession, die_with_parent, french_environment, note_name,
                      temporary_folder, wait_for)

NOTE = ("Réveillon chez Louise à 20 h.\r\n"
        "Apporter la bûche et les marrons glacés.\r\n"
        "Appeler Mamie avant de partir.\r\n")


def main(built, picture):
    with XSession() as x, temporary_folder() as locale, temporary_folder() as folder:
        diary = Diary(built, folder)
        with open(os.path.join(folder, note_name(datetime.date.today())), "wb") as f:
            f.write(NOTE.encode())
        env = dict(x.env(french_environment(locale)), HOME=folder)
        process = subprocess.Popen([diary.program], env=env, cwd="/",
                                   preexec_fn=die_with_parent)
        try:
            window = wait_for("the diary's window", lambda: x.visible_windows("Orvane"))[0]
            # The window is mapped before its first paint has reached the screen.
            time.sleep(1)
            x.screenshot(window, picture)
        finally:
            process.kill()
            process.wait()
    print(picture)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
