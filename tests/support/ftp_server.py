#!/usr/bin/env python3
# A throw-away FTP server for the tests: pyftpdlib on 127.0.0.1, a free
# port, one user with full rights on a scratch home directory.
#
#   ftp_server.py <home> <user> <password>
#
# Prints "PORT <n>" once it listens, then serves until it gets SIGTERM or
# its standard input closes (the test that started it has ended).
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def surveille_entree():
    # EOF on stdin: the parent is gone, so nobody will stop us otherwise.
    try:
        while sys.stdin.buffer.read(4096):
            pass
    finally:
        os._exit(0)


def main():
    if len(sys.argv) != 4:
        print("usage: ftp_server.py <home> <user> <password>", file=sys.stderr)
        return 2
    home, user, password = sys.argv[1:4]
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "brumex test server"
    handler.auth_failed_timeout = 0  # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    threading.Thread(target=surveille_entree, daemon=True).start()
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
