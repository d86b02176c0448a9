#!/usr/bin/env python3
# A throw-away SFTP server for the tests: paramiko on 127.0.0.1, a free
# port, one user with a password; the server's "/" and the user's home are
# both the scratch directory. A fresh ECDSA host key is made at each start and
# its known_hosts line written for the client.
#
#   sftp_server.py <home> <user> <password> <known_hosts> [--coupe]
#
# Renaming onto an existing file is refused, as OpenSSH's SFTP does.
# --coupe: every upload is cut after its first block: the block is kept in
#        the file and the connection is closed, as a server that dies would.
#
# Prints "PORT <n>" once it listens, then serves until it gets SIGTERM or
# its standard input closes (the test that started it has ended).
import logging
import os
import socket
import sys
import threading

import paramiko
from paramiko import SFTPAttributes, SFTPHandle, SFTPServer, SFTPServerInterface

RACINE = None
UTILISATEUR = None
MOTDEPASSE = None
COUPE = False


def surveille_entree():
    try:
        while sys.stdin.buffer.read(4096):
            pass
    finally:
        os._exit(0)


class Compte(paramiko.ServerInterface):
    def check_auth_password(self, username, password):
        if username == UTILISATEUR and password == MOTDEPASSE:
            return paramiko.AUTH_SUCCESSFUL
        return paramiko.AUTH_FAILED

    def get_allowed_auths(self, username):
        return "password"

    def check_channel_request(self, kind, chanid):
        if kind == "session":
            return paramiko.OPEN_SUCCEEDED
        return paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED


class Fichier(SFTPHandle):
    transport = None

    def stat(self):
        try:
            return SFTPAttributes.from_stat(os.fstat(self.readfile.fileno()))
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)

    def chattr(self, attr):
        return paramiko.SFTP_OK

    def write(self, offset, data):
        resultat = SFTPHandle.write(self, offset, data)
        if COUPE:
            self.writefile.flush()
            self.transport.close()
        return resultat


class Fichiers(SFTPServerInterface):
    def __init__(self, server, *args, **kwargs):
        super().__init__(server, *args, **kwargs)
        self.transport = server.transport

    def _local(self, chemin):
        return os.path.join(RACINE, self.canonicalize(chemin).lstrip("/"))

    def list_folder(self, path):
        local = self._local(path)
        try:
            return [SFTPAttributes.from_stat(os.stat(os.path.join(local, n)), n) for n in os.listdir(local)]
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)

    def stat(self, path):
        try:
            return SFTPAttributes.from_stat(os.stat(self._local(path)))
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)

    lstat = stat

    def open(self, path, flags, attr):
        local = self._local(path)
        try:
            fd = os.open(local, flags, 0o644)
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)
        if flags & os.O_WRONLY:
            mode = "ab" if flags & os.O_APPEND else "wb"
        elif flags & os.O_RDWR:
            mode = "a+b" if flags & os.O_APPEND else "r+b"
        else:
            mode = "rb"
        fichier = Fichier(flags)
        fichier.transport = self.transport
        fichier.filename = local
        fichier.readfile = fichier.writefile = os.fdopen(fd, mode)
        return fichier

    def remove(self, path):
        try:
            os.remove(self._local(path))
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)
        return paramiko.SFTP_OK

    def rename(self, oldpath, newpath):
        ancien, nouveau = self._local(oldpath), self._local(newpath)
        if os.path.exists(nouveau):
            return paramiko.SFTP_FAILURE
        try:
            os.rename(ancien, nouveau)
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)
        return paramiko.SFTP_OK

    def mkdir(self, path, attr):
        try:
            os.mkdir(self._local(path))
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)
        return paramiko.SFTP_OK

    def rmdir(self, path):
        try:
            os.rmdir(self._local(path))
        except OSError as e:
            return SFTPServer.convert_errno(e.errno)
        return paramiko.SFTP_OK

    def chattr(self, path, attr):
        return paramiko.SFTP_OK


def sert(connexion, cle):
    try:
        transport = paramiko.Transport(connexion)
        transport.add_server_key(cle)
        transport.set_subsystem_handler("sftp", SFTPServer, Fichiers)
        compte = Compte()
        compte.transport = transport  # the files of this connection cut it
        transport.start_server(server=compte)
        while transport.is_active():
            canal = transport.accept(1)
            if canal is None and not transport.is_active():
                break
    except Exception:
        pass


def main():
    global RACINE, UTILISATEUR, MOTDEPASSE, COUPE
    arguments = sys.argv[1:]
    COUPE = "--coupe" in arguments
    if COUPE:
        arguments.remove("--coupe")
    if len(arguments) != 4:
        print("usage: sftp_server.py <home> <user> <password> <known_hosts> [--coupe]", file=sys.stderr)
        return 2
    RACINE, UTILISATEUR, MOTDEPASSE, known_hosts = arguments
    logging.basicConfig(level=logging.CRITICAL, stream=sys.stderr)
    # ECDSA rather than RSA: for an RSA key libcurl hands libssh2 1.10 a list
    # of methods that it trims with an overlapping memcpy (AddressSanitizer
    # stops there); an ECDSA key is one method.
    cle = paramiko.ECDSAKey.generate(bits=256)
    ecoute = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ecoute.bind(("127.0.0.1", 0))
    ecoute.listen(16)
    port = ecoute.getsockname()[1]
    with open(known_hosts, "w") as f:
        f.write("[127.0.0.1]:%d %s %s\n" % (port, cle.get_name(), cle.get_base64()))
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    threading.Thread(target=surveille_entree, daemon=True).start()
    while True:
        connexion, _ = ecoute.accept()
        threading.Thread(target=sert, args=(connexion, cle), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
