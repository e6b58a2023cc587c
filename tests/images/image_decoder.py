#!/usr/bin/env python3
"""Independent reader and fixture maker for the device image byte layouts.

Written from the layout tables only (struct, hashlib, zipfile, zlib); prints JSON.
"""
import hashlib
import io
import json
import struct
import sys
import zipfile
import zlib


def read(path):
    with open(path, "rb") as f:
        return f.read()


def text_field(raw):
    """Bytes of a fixed text field up to the first 0x00 or 0xFF."""
    end = len(raw)
    for i, b in enumerate(raw):
        if b in (0x00, 0xFF):
            end = i
            break
    return raw[:end].decode("utf-8", "replace")


def kalimbre_netlist(path):
    data = read(path)
    core, region = data[:4096], data[4096:]
    assert len(region) >= 61440, "data region too short"
    slots = []
    for s in range(4096):
        (module,) = struct.unpack_from(">H", region, 0x0000 + 2 * s)
        if module == 0xFFFF:
            continue
        (channel,) = struct.unpack_from(">H", region, 0x2000 + 2 * s)
        (aux,) = struct.unpack_from(">H", region, 0x4000 + 2 * s)
        (param,) = struct.unpack_from(">H", region, 0x6000 + 2 * s)
        (mtype,) = struct.unpack_from(">B", region, 0x8000 + s)
        (default,) = struct.unpack_from(">i", region, 0x9000 + 4 * s)
        slots.append({"slot": s, "perm": module, "channel": channel & 0xFF, "aux": aux & 0xFF,
                      "param": param & 0xFF, "type": mtype, "default": default})
    (modules,) = struct.unpack_from(">H", core, 0)
    entries = []
    for i in range(min(modules, 512)):
        (perm,) = struct.unpack_from(">H", region, 0xE400 + 2 * i)
        (dyn,) = struct.unpack_from(">H", region, 0xE800 + 2 * i)
        name = region[0xD000 + 8 * i: 0xD000 + 8 * i + 8].split(b"\0")[0].decode("utf-8", "replace")
        entries.append({"perm": perm, "dynamic": dyn, "name": name})
    (used,) = struct.unpack_from(">H", core, 4092)
    return {"modules": modules, "used": used, "core_md5": hashlib.md5(core).hexdigest(),
            "slots": slots, "entries": entries, "words": core_words(core, used),
            "id_entries": id_entries(region, 0xE400, 0xE800, 512, region[0xD000:0xE000])}


def core_words(block, used):
    """The 16-bit program words of a core block, from the header's end to the used length."""
    return [struct.unpack_from(">H", block, p)[0] for p in range(24, min(used, len(block) - 4), 2)]


def id_entries(region, perm_at, dynamic_at, limit, names=None):
    """Perm and dynamic IDs (and names) written one per module, up to the first unused slot."""
    entries = []
    for i in range(limit):
        (perm,) = struct.unpack_from(">H", region, perm_at + 2 * i)
        if perm == 0xFFFF:
            break
        (dyn,) = struct.unpack_from(">H", region, dynamic_at + 2 * i)
        entry = {"perm": perm, "dynamic": dyn}
        if names is not None:
            entry["name"] = names[8 * i: 8 * i + 8].split(b"\0")[0].split(b"\xff")[0].decode("utf-8", "replace")
        entries.append(entry)
    return entries


def orvane_netlist(path, cores):
    """Newer-family netlist: 8192-byte core blocks, then perm IDs, dynamic IDs, 64 action
    trigger records of 256 bytes and the parameter-target text up to the file's end."""
    data = read(path)
    cores = int(cores)
    region = data[8192 * cores:]
    blocks = []
    for c in range(cores):
        block = data[8192 * c: 8192 * (c + 1)]
        (modules,) = struct.unpack_from(">H", block, 0)
        (used,) = struct.unpack_from(">H", block, 8192 - 4)
        blocks.append({"modules": modules, "used": used, "words": core_words(block, used)})
    triggers = []
    for i in range(64):
        rec = region[0x2000 + 256 * i: 0x2000 + 256 * (i + 1)]
        if rec[0] == 1:
            (preset,) = struct.unpack_from(">H", rec, 1)
            triggers.append({"channel": i, "preset": preset, "rest_ff": all(b == 0xFF for b in rec[3:])})
    text = region[0x6000:]
    entries = target_entries(text)
    return {"cores": blocks, "ids": id_entries(region, 0x0000, 0x1000, 2048), "triggers": triggers,
            "entries": entries, "ends_with_cr": text.endswith(b"\r")}


def target_entries(text):
    """Entries "target:value" joined by ";" and ended by CR. A "/CTL/" or "/D_B/" value runs
    up to its NUL (it may hold ";" or ":"), unless it was written in the numeric form (no NUL
    before the next ";" that starts another entry); any other value runs up to the next ";"
    or CR. Each entry is [target, value, written as a string (NUL-ended)]."""
    entries, p = [], 0
    while p < len(text):
        colon = text.find(b":", p)
        if colon < 0:
            break
        target = text[p:colon]
        start = colon + 1
        end = start
        while end < len(text) and text[end] not in (0x3B, 0x0D):
            end += 1
        nul = text.find(b"\0", start)
        numeric = (nul < 0 or nul > end) and (end >= len(text) or text[end] == 0x0D
                                             or (text[end + 1:end + 2] == b"/" and 0 <= text.find(b":", end) < nul))
        if target[:5] in (b"/CTL/", b"/D_B/") and nul >= 0 and not numeric:
            value, string, end = text[start:nul], True, nul + 1
        else:
            value = text[start:end]
            string = value.endswith(b"\0")
            value = value.rstrip(b"\0")
        entries.append([target.decode("utf-8"), value.decode("latin-1"), string])
        if end >= len(text) or text[end] == 0x0D:
            break
        p = end + 1
    return entries


def network_table(path):
    """A network configuration table: 12-byte entries of a big-endian 64-bit device ID and a
    big-endian 32-bit value."""
    data = read(path)
    entries = [list(struct.unpack_from(">QI", data, 12 * i)) for i in range(len(data) // 12)]
    return {"size": len(data), "entries": entries, "rest": len(data) % 12}


def card_list(path):
    """The card slot list as uploaded: 32-bit little-endian values."""
    data = read(path)
    count = len(data) // 4
    return {"size": len(data), "cards": list(struct.unpack_from("<%dI" % count, data, 0)), "rest": len(data) % 4}


def kalimbre_presets(path):
    data = read(path)
    size = 20992
    records = []
    for n in range(len(data) // size):
        rec = bytearray(data[n * size:(n + 1) * size])
        if rec[0] != 0x00:
            records.append({"n": n, "present": False})
            continue
        stored = rec[33:65].decode("latin-1")
        rec[33:65] = b"\xff" * 32
        values = {}
        for i in range(4096):
            if rec[512 + i] == 0x00:
                (values[str(i)],) = struct.unpack_from(">i", rec, 4608 + 4 * i)
        records.append({"n": n, "present": True, "name": text_field(rec[1:33]), "no_mute": rec[65],
                        "stored_hash": stored, "md5": hashlib.md5(bytes(rec)).hexdigest(), "values": values})
    return {"size": len(data), "records": records}


def orvane_presets(path):
    data = read(path)
    pos, records = 0, []
    while pos + 80 <= len(data):
        header = bytearray(data[pos:pos + 80])
        number, length, no_mute = struct.unpack_from(">HIB", header, 0)
        text = data[pos + 80: pos + 80 + length]
        stored = header[39:71].decode("latin-1")
        header[39:71] = b"\xff" * 32
        entries = []
        for part in text.rstrip(b"\r").split(b";"):
            target, _, value = part.partition(b":")
            entries.append([target.decode("utf-8"), value.decode("utf-8")])
        records.append({"n": number, "length": length, "no_mute": no_mute, "name": text_field(header[7:39]),
                        "stored_hash": stored, "md5": hashlib.md5(bytes(header) + text).hexdigest(),
                        "entries": entries, "ends_with_cr": text.endswith(b"\r")})
        pos += 80 + length
    return {"size": len(data), "rest": len(data) - pos, "records": records}


def third_party(path, family):
    data = read(path)
    if family == "kalimbre":
        count, start, rsize = data[0], 1, 64
    else:
        (count,) = struct.unpack_from(">H", data, 0)
        start, rsize = 2, 128
    records = []
    for k in range(count):
        rec = data[start + rsize * k: start + rsize * (k + 1)]
        name = rec[0:33].split(b"\0")[0].decode("utf-8")
        flags, stype, decimals, scale, minimum, maximum = struct.unpack_from(">BBBIii", rec, 33)
        item = {"name": name, "flags": flags, "string_type": stype, "decimals": decimals,
                "scale": scale, "min": minimum, "max": maximum}
        if family == "kalimbre":
            item["perm"], item["channel"], item["aux"], item["param"] = struct.unpack_from(">IIII", rec, 48)
        else:
            item["target"] = rec[48:112].split(b"\0")[0].decode("utf-8")
            item["tail"] = rec[112:128].hex()
        records.append(item)
    end = start + rsize * count
    return {"size": len(data), "count": count, "records": records,
            "rest_is_ff": all(b == 0xFF for b in data[end:]), "md5": hashlib.md5(data).hexdigest()}


def core_blocks(path, block_size, cores):
    """Per core block: the 24-byte header, the module records from the header's end up to
    the used length (definition ID, input and output counts, band count, one word per point,
    padded to 4 bytes), the trailer (used length, then two zero bytes); and the MD5 of all
    core blocks."""
    data = read(path)
    block_size, cores = int(block_size), int(cores)
    area = data[:block_size * cores]
    blocks = []
    for c in range(cores):
        block = area[block_size * c: block_size * (c + 1)]
        (modules, audio, pins, iir, eq, bands, _spare, inter_core, fir, logic, _pad, rate) = \
            struct.unpack_from(">HHHHHHHHIHBB", block, 0)
        used, trailer_zero = struct.unpack_from(">HH", block, block_size - 4)
        records, p = [], 24
        while p + 8 <= min(used, block_size - 4):
            definition, ins, outs, band_count = struct.unpack_from(">HHHH", block, p)
            p += 8
            words = [struct.unpack_from(">H", block, p + 2 * i)[0] for i in range(ins + outs)]
            p += 2 * (ins + outs)
            if p % 4:
                p += 2
            records.append({"definition": definition, "inputs": ins, "outputs": outs, "bands": band_count,
                            "words": words})
        blocks.append({"header": {"modules": modules, "audio_buffers": audio, "pins": pins, "iir": iir, "eq": eq,
                                  "bands": bands, "inter_core": inter_core, "fir": fir, "logic_buffers": logic,
                                  "sampling_rate": rate},
                       "used": used, "trailer_zero": trailer_zero, "records": records, "records_end": p})
    return {"cores": blocks, "md5": hashlib.md5(area).hexdigest()}


def make_orvane_firmware(out, mode):
    body = bytes(range(256)) * 64
    payload = bytes([3, 7]) + body
    length = len(payload) + (1 if mode == "bad-length" else 0)
    rest = struct.pack(">I", length) + payload
    crc = zlib.crc32(rest) & 0xFFFFFFFF
    if mode == "bad-crc":
        crc ^= 0x1
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("firmware.bin", struct.pack(">I", crc) + rest)
    return {"crc": crc, "length": length}


def crc_after_four(path):
    data = read(path)
    (stored,) = struct.unpack_from(">I", data, 0)
    return {"size": len(data), "stored": stored, "crc32": zlib.crc32(data[4:]) & 0xFFFFFFFF,
            "fields": list(struct.unpack_from(">II", data, 4))}


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "kalimbre-netlist":
        result = kalimbre_netlist(args[0])
    elif cmd == "kalimbre-presets":
        result = kalimbre_presets(args[0])
    elif cmd == "orvane-presets":
        result = orvane_presets(args[0])
    elif cmd == "third-party":
        result = third_party(args[0], args[1])
    elif cmd == "orvane-netlist":
        result = orvane_netlist(args[0], args[1])
    elif cmd == "network-table":
        result = network_table(args[0])
    elif cmd == "card-list":
        result = card_list(args[0])
    elif cmd == "core-blocks":
        result = core_blocks(args[0], args[1], args[2])
    elif cmd == "make-orvane-firmware":
        result = make_orvane_firmware(args[0], args[1])
    elif cmd == "crc-after-four":
        result = crc_after_four(args[0])
    else:
        raise SystemExit("unknown command " + cmd)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
