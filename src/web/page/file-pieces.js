'use strict';

// The batch worker's files in pieces. The workbook's library writes its sheet to a temporary file
// in the core's memory file system and packs it at the end. That file system keeps a file as one
// array, copied into one an eighth larger whenever the file outgrows it: a sheet of a hundred
// megabytes was copied thirty-odd times, which took longer than writing it, and each copy held
// the file twice in memory. Here a file is a list of pieces that are never copied; reading,
// writing, seeking and truncating are all the library and the worker do with their files.

const FILE_PIECE = 1 << 20;

// The piece and the place in it of each byte of [position, position + length), in order.
function* piecesOf(position, length) {
  for (let done = 0; done < length;) {
    const at = position + done;
    const within = at % FILE_PIECE;
    const count = Math.min(length - done, FILE_PIECE - within);
    yield { index: Math.floor(at / FILE_PIECE), within, count, done };
    done += count;
  }
}

function writeFilesInPieces(FS) {
  const memfs = FS.filesystems.MEMFS;
  const ops = memfs.ops_table.file.stream;
  ops.write = (stream, buffer, offset, length, position) => {
    const { node } = stream;
    node.timestamp = Date.now();
    node.pieces ??= [];
    for (const { index, within, count, done } of piecesOf(position, length)) {
      node.pieces[index] ??= new Uint8Array(FILE_PIECE);
      node.pieces[index].set(buffer.subarray(offset + done, offset + done + count), within);
    }
    node.usedBytes = Math.max(node.usedBytes, position + length);
    return length;
  };
  ops.read = (stream, buffer, offset, length, position) => {
    const { node } = stream;
    const size = Math.max(0, Math.min(length, node.usedBytes - position));
    for (const { index, within, count, done } of piecesOf(position, size)) {
      const piece = node.pieces?.[index];
      if (piece) {
        buffer.set(piece.subarray(within, within + count), offset + done);
      } else {
        buffer.fill(0, offset + done, offset + done + count);  // never written: a hole
      }
    }
    return size;
  };
  memfs.resizeFileStorage = (node, size) => {
    if (node.pieces) {
      node.pieces.length = Math.min(node.pieces.length, Math.ceil(size / FILE_PIECE));
      node.pieces[Math.floor(size / FILE_PIECE)]?.fill(0, size % FILE_PIECE);
    }
    node.usedBytes = size;
  };
}
