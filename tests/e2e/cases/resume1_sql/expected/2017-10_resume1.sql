-- Brumex - export SQL du JJ/MM/AAAA hh:mm:ss UTC
-- Version 1.2 du 25/10/2017
-- voir le README.md du depot du projet Brumex

--
-- Structure de la table 'RESUME1'
--

CREATE TABLE IF NOT EXISTS `RESUME1` (
  `jour` date NOT NULL,
  `tstamp` int(11) DEFAULT NULL,
  `TabriMax` float DEFAULT NULL,
  `T_TabriMax` time DEFAULT NULL,
  `TabriMin` float DEFAULT NULL,
  `T_TabriMin` time DEFAULT NULL,
  `TabriMoy` float DEFAULT NULL,
  `TintMax` float DEFAULT NULL,
  `T_TintMax` time DEFAULT NULL,
  `TintMin` float DEFAULT NULL,
  `T_TintMin` time DEFAULT NULL,
  `TintMoy` float DEFAULT NULL,
  `TressMax` float DEFAULT NULL,
  `T_TressMax` time DEFAULT NULL,
  `TressMin` float DEFAULT NULL,
  `T_TressMin` time DEFAULT NULL,
  `TressMoy` float DEFAULT NULL,
  `TdMax` float DEFAULT NULL,
  `T_TdMax` time DEFAULT NULL,
  `TdMin` float DEFAULT NULL,
  `T_TdMin` time DEFAULT NULL,
  `TdMoy` float DEFAULT NULL,
  `UabriMax` float DEFAULT NULL,
  `T_UabriMax` time DEFAULT NULL,
  `UabriMin` float DEFAULT NULL,
  `T_UabriMin` time DEFAULT NULL,
  `UabriMoy` float DEFAULT NULL,
  `UintMax` float DEFAULT NULL,
  `T_UintMax` time DEFAULT NULL,
  `UintMin` float DEFAULT NULL,
  `T_UintMin` time DEFAULT NULL,
  `PmerMax` float DEFAULT NULL,
  `T_PmerMax` time DEFAULT NULL,
  `PmerMin` float DEFAULT NULL,
  `T_PmerMin` time DEFAULT NULL,
  `PmerMoy` float DEFAULT NULL,
  `RafMax` float DEFAULT NULL,
  `T_RafMax` time DEFAULT NULL,
  `Vent10Max` float DEFAULT NULL,
  `TotalVentJour` float DEFAULT NULL,
  `VitVentMax10min` float DEFAULT NULL,
  `T_VitVentMax10min` time DEFAULT NULL,
  `DirRafMax` char(5) DEFAULT NULL,
  `DirVent10Max` char(5) DEFAULT NULL,
  `PrecipQuot` float DEFAULT NULL,
  `PrecipHorMax` float DEFAULT NULL,
  `T_PrecipHorMax` time DEFAULT NULL,
  `UVquot` int DEFAULT NULL,
  `UVmax` int DEFAULT NULL,
  `T_UVmax` time DEFAULT NULL,
  UNIQUE KEY (`jour`)
) ENGINE=MyISAM DEFAULT CHARSET=utf8;

--
-- Contenu de la table 'RESUME1'
--

INSERT INTO `RESUME1` (`jour`, `tstamp`, `TabriMax`, `T_TabriMax`, `TabriMin`, `T_TabriMin`, `TabriMoy`, `TintMax`, `T_TintMax`, `TintMin`, `T_TintMin`, `TintMoy`, `TressMax`, `T_TressMax`, `TressMin`, `T_TressMin`, `TressMoy`, `TdMax`, `T_TdMax`, `TdMin`, `T_TdMin`, `TdMoy`, `UabriMax`, `T_UabriMax`, `UabriMin`, `T_UabriMin`, `UabriMoy`, `UintMax`, `T_UintMax`, `UintMin`, `T_UintMin`, `PmerMax`, `T_PmerMax`, `PmerMin`, `T_PmerMin`, `PmerMoy`, `RafMax`, `T_RafMax`, `Vent10Max`, `TotalVentJour`, `VitVentMax10min`, `T_VitVentMax10min`, `DirRafMax`, `DirVent10Max`, `PrecipQuot`, `PrecipHorMax`, `T_PrecipHorMax`, `UVquot`, `UVmax`, `T_UVmax`) VALUES
('2017-10-01', '1506808800', '22.2', '14:50:00', '8.8', '07:15:00', '15.3', '21.4', '22:00:00', '19.8', '10:10:00', '20.6', '22.1', '14:50:00', '8.8', '07:45:00', '15.3', '12.2', '17:05:00', '8.3', '07:15:00', '10.6', '98.0', '07:40:00', '51.0', '15:35:00', '75.3', '57.0', '08:50:00', '51.0', '00:05:00', '1028.0', '00:05:00', '1020.9', '23:59:00', '1024.7', '16.1', '12:05:00', '3.7', '90.6', '7.2', '12:05:00', 'SO', 'OSO', '0.0', '0.0', '00:00:00', NULL, NULL, NULL),
('2017-10-02', '1506895200', '21.3', '15:10:00', '8.1', '07:25:00', '14.8', '21.4', '22:20:00', '19.8', '11:00:00', '20.6', '21.3', '15:10:00', '6.7', '07:40:00', '14.5', '10.9', '14:55:00', '7.6', '07:55:00', '9.7', '98.0', '06:30:00', '50.0', '14:45:00', '73.7', '57.0', '08:50:00', '51.0', '00:05:00', '1020.8', '00:05:00', '1015.7', '16:30:00', '1017.4', '38.6', '12:45:00', '9.5', '227.7', '19.3', '12:50:00', 'S', 'S', '0.0', '0.0', '00:00:00', NULL, NULL, NULL);
